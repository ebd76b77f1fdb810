#include "browser/PastedMacros.h"
#include "browser/DragMimeData.h"
#include "model/MacroItem.h"
#include "model/MacroWriter.h"
#include "support/QtPrinters.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Clipboard data that counts how often its data is fetched, as a large clipboard of another program
// would be, one transfer each.
class CountingMimeData : public QMimeData
{
public:
    explicit CountingMimeData(int& reads) : m_reads(reads) {}

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        ++m_reads;
        return QMimeData::retrieveData(format, type);
    }

private:
    int& m_reads;
};

QString payload(const QString& name, const QString& content)
{
    MacroItem item;
    item.name = name;
    item.content = content;
    return MacroWriter::payloadOf(item);
}

// The bytes of payloads in the rows' own format.
QByteArray streamed(const QStringList& payloads)
{
    return std::unique_ptr<QMimeData>(DragMimeData::make(payloads, {}))->data(DragMimeData::payloadMimeType);
}

QString fragment(const QString& name)
{
    MacroItem item;
    item.name = name;
    item.content = QStringLiteral("c");
    return MacroWriter::fragment(item);
}

QString nameRefusal(const char* length)
{
    return QStringLiteral("A macro\u2019s name has %1 characters; Branwick takes names of at most 1,000 "
                          "characters. Nothing was added.")
        .arg(QString::fromLatin1(length));
}

// Whether a paste is offered is told from the formats alone, whatever the clipboard holds; reading comes
// with the paste, one format once.
TEST(PastedMacros, IsOfferedFromTheFormatsAloneAndReadOnlyWhenPasted)
{
    int reads = 0;
    auto data = std::make_unique<CountingMimeData>(reads);
    data->setData(DragMimeData::payloadMimeType, QByteArray());
    data->setText(QStringLiteral("text"));
    EXPECT_TRUE(PastedMacros::offered(data.get()));
    EXPECT_EQ(reads, 0);

    const QStringList payloads{payload(QStringLiteral("A"), QStringLiteral("a")),
                               payload(QStringLiteral("B"), QStringLiteral("b"))};
    auto copied = std::make_unique<CountingMimeData>(reads);
    copied->setData(DragMimeData::payloadMimeType, streamed(payloads));
    copied->setText(QStringLiteral("the plist text"));
    EXPECT_TRUE(PastedMacros::offered(copied.get()));
    EXPECT_EQ(reads, 0);
    const PastedMacros::Read read = PastedMacros::read(copied.get());
    EXPECT_EQ(reads, 1) << "the payloads only, not the text as well";
    EXPECT_TRUE(read.refusal.isEmpty());
    ASSERT_EQ(read.fragments.size(), 2);
    EXPECT_TRUE(read.fragments.at(1).contains(QStringLiteral("<string>B</string>")));

    auto image = std::make_unique<CountingMimeData>(reads);
    image->setData(QStringLiteral("image/png"), QByteArray(100, 'x'));
    EXPECT_FALSE(PastedMacros::offered(image.get()));
    EXPECT_FALSE(PastedMacros::offered(nullptr));
    EXPECT_TRUE(PastedMacros::read(image.get()).fragments.isEmpty());
    EXPECT_EQ(reads, 1);
}

// More than 10 MB of macros is refused unparsed, told in MB as the Mac counts them.
TEST(PastedMacros, RefusesMoreThanTenMegabytesUnparsed)
{
    const QString big = QString(10'000'000, QLatin1Char('x'));
    QMimeData text;
    text.setText(
        QStringLiteral("XMLplist\rZ\r0\r<dict><key>name</key><string>Z</string><key>content</key><string>") +
        big + QStringLiteral("</string></dict>"));
    const PastedMacros::Read read = PastedMacros::read(&text);
    EXPECT_TRUE(read.fragments.isEmpty());
    EXPECT_EQ(read.refusal,
              QStringLiteral("The clipboard holds 10.1 MB; Branwick pastes at most 10 MB of macros."));

    // In the rows' own format, counted as the text it holds, not as the wider form it travels in.
    QMimeData rows;
    rows.setData(DragMimeData::payloadMimeType,
                 streamed({payload(QStringLiteral("Z"), QString(6'000'000, QChar(0xe9)))}));
    EXPECT_EQ(PastedMacros::read(&rows).refusal,
              QStringLiteral("The clipboard holds 12 MB; Branwick pastes at most 10 MB of macros."));

    QMimeData fits;
    fits.setText(payload(QStringLiteral("Z"), QString(9'000'000, QLatin1Char('x'))));
    const PastedMacros::Read taken = PastedMacros::read(&fits);
    EXPECT_TRUE(taken.refusal.isEmpty());
    EXPECT_EQ(taken.fragments.size(), 1);
}

TEST(PastedMacros, ToldSizesAreRoundedButNeverReadAsTheLimit)
{
    const struct {
        qint64 bytes;
        const char* told;
    } cases[] = {
        {52'428'800, "52"}, {10'000'001, "10.1"}, {10'400'000, "10.4"},
        {10'500'000, "11"}, {11'000'000, "11"},   {1'234'567'890, "1,235"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(PastedMacros::tooLarge(c.bytes),
                  QStringLiteral("The clipboard holds %1 MB; Branwick pastes at most 10 MB of macros.")
                      .arg(QString::fromLatin1(c.told)));
    }
}

// A name of more than 1,000 characters is refused wherever it stands: a top-level item's, or one inside a
// submenu; characters, not UTF-16 units, are counted.
TEST(PastedMacros, RefusesNamesOfMoreThanAThousandCharacters)
{
    const QString longest(1000, QLatin1Char('n'));
    EXPECT_EQ(PastedMacros::refusalOf({fragment(QStringLiteral("A")), fragment(longest)}), QString());
    EXPECT_EQ(PastedMacros::refusalOf({fragment(QStringLiteral("A")), fragment(longest + QLatin1Char('n'))}),
              nameRefusal("1,001"));
    QString faces;
    for (int i = 0; i < 1000; ++i)
        faces += QStringLiteral("\U0001F600");
    EXPECT_EQ(PastedMacros::refusalOf({fragment(faces)}), QString());

    const QString inner =
        QStringLiteral("<dict><key>name</key><string>Menu</string><key>submenu</key><array>") +
        fragment(QString(5000, QLatin1Char('n'))) + QStringLiteral("</array></dict>");
    EXPECT_EQ(PastedMacros::refusalOf({inner}), nameRefusal("5,000"));

    QMimeData data;
    data.setText(QStringLiteral("XMLplist\rZ\r0\r") + fragment(longest + QLatin1Char('n')));
    const PastedMacros::Read read = PastedMacros::read(&data);
    EXPECT_EQ(read.refusal, nameRefusal("1,001"));
    EXPECT_TRUE(read.fragments.isEmpty());
}

} // namespace
