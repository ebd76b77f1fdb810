/*
 * Keeps the main window's geometry and its side splitter's state between runs in a QSettings
 * store, either the per-user one for the program or a given INI file; save writes both and reports
 * a failed write as a message.
 */
#include "ui/WindowSettings.h"

#include <QSettings>
#include <QSplitter>
#include <QWidget>

namespace
{

const QString geometryKey = QStringLiteral("mainWindow/geometry");
const QString splitterKey = QStringLiteral("mainWindow/sideSplitter");

} // namespace

WindowSettings::WindowSettings()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Branwick"), QStringLiteral("Branwick")))
{
}

WindowSettings::WindowSettings(const QString& path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
}

WindowSettings::~WindowSettings() = default;

bool WindowSettings::restore(QWidget& window, QSplitter& splitter) const
{
    const QByteArray geometry = m_settings->value(geometryKey).toByteArray();
    // No stored geometry, or bytes restoreGeometry rejects, leave window and splitter untouched
    // and give false.
    if (geometry.isEmpty() || !window.restoreGeometry(geometry))
        return false;
    splitter.restoreState(m_settings->value(splitterKey).toByteArray());
    return true;
}

QString WindowSettings::save(const QWidget& window, const QSplitter& splitter)
{
    m_settings->setValue(geometryKey, window.saveGeometry());
    m_settings->setValue(splitterKey, splitter.saveState());
    // Syncing here makes status() report a failed write now rather than later.
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return {};
    return QStringLiteral("The window's size and place could not be kept in ") + m_settings->fileName() +
           QLatin1Char('.');
}
