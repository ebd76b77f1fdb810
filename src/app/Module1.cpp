#include "app/Module1.h"

#include "app/BuildConfig.h"

QString Module1::cr;
QString Module1::lf;
QString Module1::dq;
int Module1::editor = 0;
QString Module1::compcmd;
QString Module1::appf;
bool Module1::hasplister = false;
QString Module1::plister;
FileRef Module1::macrosf;
QStringList Module1::macroslst;
std::array<int, 2> Module1::rootcnt = {0, 0};
QString Module1::plisterUrl = QStringLiteral(BRANWICK_PLISTER_URL);
QString Module1::plisterDigest = QStringLiteral(BRANWICK_PLISTER_SHA256);

void Module1::reset()
{
    cr.clear();
    lf.clear();
    dq.clear();
    editor = 0;
    compcmd.clear();
    appf.clear();
    hasplister = false;
    plister.clear();
    macrosf = FileRef();
    macroslst.clear();
    rootcnt = {0, 0};
    plisterUrl = QStringLiteral(BRANWICK_PLISTER_URL);
    plisterDigest = QStringLiteral(BRANWICK_PLISTER_SHA256);
}
