/*
 * Tests the converter that carries enhanced metafiles between a QMimeData and the platform
 * clipboard, without touching a real clipboard. Outbound, metafile bytes under the EMF type become
 * a handle inside a PlatformMedium; inbound, FakeDataObject plays the other program and its handle
 * becomes a byte array again. Sound sample bytes come from sampleMetafile(), and the refused cases
 * are that sample cut short or patched with withWord(). The last test joins both directions with a
 * real plot copy and so has to set and reset the hooks shared through PlotClipboard and
 * PlotDialogPrompt.
 */
#include "core/AppRecord.h"
#include "core/ImageExportOptions.h"
#include "core/MetafileConversion.h"
#include "core/StreamFormatInfo.h"
#include "exchange/EnhancedMetafileHandle.h"
#include "exchange/PlatformDataObject.h"
#include "exchange/ZPWinEmf.h"
#include "fit/GeneralFitTable.h"
#include "plot/Plot.h"
#include "plot/PlotClipboard.h"
#include "plot/PlotDialogPrompt.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"

#include <QMimeData>
#include <QPainter>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

const QString EmfMime = QStringLiteral("image/x-emf");

// Another program's clipboard data: it can give the enhanced metafile when
// it holds one, or claims it can and then fails, or hands over a medium
// that holds no metafile.
class FakeDataObject : public PlatformDataObject
{
public:
    // Only Gives answers a query by what is held; the other three claim a metafile whatever the
    // handle is, so the converter must cope with a claim that getData() does not keep.
    enum class Behaviour { Gives, ClaimsButFails, GivesEmptyHandle, GivesOtherMedium };

    // The handle goes through the same fromBytes() that handles() tests, so empty or unsound bytes
    // leave it null, and a Gives object then behaves as one without a metafile.
    explicit FakeDataObject(const QByteArray &metafile, Behaviour behaviour = Behaviour::Gives)
        : m_metafile(EnhancedMetafileHandle::fromBytes(metafile)), m_behaviour(behaviour)
    {
    }

    bool queryGetData(const PlatformFormat &format) const override
    {
        ++queries;
        return format == enhancedMetafileFormat() && (!m_metafile.isNull() || m_behaviour != Behaviour::Gives);
    }
    bool getData(const PlatformFormat &format, PlatformMedium &medium) override
    {
        // Counted before the format check, so a refused request counts too. toMime() relies on
        // this to show that nothing is requested after a refused query.
        ++gets;
        if (format != enhancedMetafileFormat())
            return false;
        switch (m_behaviour) {
        case Behaviour::Gives:
            medium.kind = PlatformMediumKind::EnhancedMetafile;
            medium.metafile = m_metafile;
            // With a null handle the medium has already been filled in when false is returned, so
            // a caller has to go by the return value and not by the medium's kind.
            return !m_metafile.isNull();
        case Behaviour::ClaimsButFails:
            return false;
        case Behaviour::GivesEmptyHandle:
            // Success is reported but the metafile is left unset, so a fresh medium keeps its null
            // handle.
            medium.kind = PlatformMediumKind::EnhancedMetafile;
            return true;
        case Behaviour::GivesOtherMedium:
            medium.kind = PlatformMediumKind::None;
            return true;
        }
        // Reached only by a value outside the enumerators, since each case above returns.
        return false;
    }

    const EnhancedMetafileHandle &metafile() const { return m_metafile; }
    mutable int queries = 0;
    int gets = 0;

private:
    EnhancedMetafileHandle m_metafile;
    Behaviour m_behaviour;
};

QPicture redSquare()
{
    QPicture picture;
    {
        // The inner scope ends the painter before the picture is used; a QPicture is complete only
        // once its painter has finished.
        QPainter p(&picture);
        p.fillRect(QRect(0, 0, 40, 30), Qt::red);
    }
    picture.setBoundingRect(QRect(0, 0, 40, 30));
    return picture;
}

// Our metafile writer's bytes of a small picture: a complete metafile.
const QByteArray &sampleMetafile()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // and all the rows start from the same bytes.
    static const QByteArray bytes = pictureToMetafile(redSquare());
    return bytes;
}

QByteArray withWord(QByteArray bytes, int offset, quint32 value)
{
    // Taken by value, and data() detaches the copy, so the caller's sample stays intact for the
    // next row. There is no range check: offset + 4 must not pass the end of the bytes.
    qToLittleEndian<quint32>(value, bytes.data() + offset);
    return bytes;
}

PlatformFormat formatNumbered(int number)
{
    // Starts from the real format and changes just the number, so a refusal in a test can be due
    // to the number alone.
    PlatformFormat f = enhancedMetafileFormat();
    f.format = number;
    return f;
}

} // namespace

// QtTest passes column values through QVariant, which needs the enum registered. The macro has to
// stand at global scope, after the anonymous namespace and before the test class uses the type.
Q_DECLARE_METATYPE(FakeDataObject::Behaviour)

class ZPWinEmfTest : public QObject
{
    Q_OBJECT

private slots:
    // Guards the rows below, which cut the sample to 87 bytes and patch words up to offset 48.
    // When this fails, QtTest runs none of the other tests.
    void initTestCase() { QVERIFY(sampleMetafile().size() > 88); }

    // A handle is made only of bytes that begin with a sound header, and
    // holds exactly the metafile's bytes.
    void handles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("expectedSize");
        const QByteArray good = sampleMetafile();
        const int n = good.size();
        QTest::newRow("our metafile") << good << n;
        // The expected size stays n although n + 10 bytes are passed, so the length must come from
        // the metafile's own size field and not from the array.
        QTest::newRow("trailing bytes are not the metafile's") << good + QByteArray(10, 'x') << n;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("shorter than a header") << good.left(87) << 0;
        // The size field still says n while n - 1 bytes are there, so a sound header alone is not
        // enough.
        QTest::newRow("cut short") << good.left(n - 1) << 0;
        QTest::newRow("another first record") << withWord(good, 0, 14) << 0;
        QTest::newRow("no signature") << withWord(good, 40, 0x20464D45) << 0;
        // Offset 4 holds the size of the header record; 84 is four bytes short of the 88 that a
        // header needs at least.
        QTest::newRow("header smaller than a header") << withWord(good, 4, 84) << 0;
        QTest::newRow("header past the bytes") << withWord(good, 4, quint32(n + 1)) << 0;
        QTest::newRow("metafile smaller than its header") << withWord(good, 48, 80) << 0;
        // Offset 48 holds the size of the whole metafile. This value is 4294967280 unsigned but
        // -16 as a signed 32-bit number, so a signed comparison with the byte count would let it
        // pass.
        QTest::newRow("metafile size past the bytes") << withWord(good, 48, 0xFFFFFFF0u) << 0;
    }
    void handles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, expectedSize);
        const EnhancedMetafileHandle handle = EnhancedMetafileHandle::fromBytes(bytes);
        QCOMPARE(handle.isNull(), expectedSize == 0);
        QCOMPARE(handle.byteCount(), expectedSize);
        // Covers the refused rows too: left(0) is empty, so a null handle must give no bytes.
        QCOMPARE(handle.bytes(), bytes.left(expectedSize));
    }

    // From the program: only the enhanced-metafile format, only with
    // metafile bytes that make a handle; the medium untouched otherwise.
    void fromMime_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("hasEmf");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("can");
        QTest::addColumn<bool>("converts");
        QTest::newRow("metafile bytes") << 14 << true << sampleMetafile() << true << true;
        // The two answers differ here and in the next row: the quick question looks at the format
        // and the presence of the type, and only the conversion looks at the bytes.
        QTest::newRow("empty bytes") << 14 << true << QByteArray() << true << false;
        QTest::newRow("bytes of no metafile") << 14 << true << QByteArray("EMF") << true << false;
        QTest::newRow("no metafile type") << 14 << false << QByteArray() << false << false;
        QTest::newRow("another format") << 2 << true << sampleMetafile() << false << false;
    }
    void fromMime()
    {
        QFETCH(int, format);
        QFETCH(bool, hasEmf);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, can);
        QFETCH(bool, converts);
        ZPWinEmf emf;
        QCOMPARE(emf.emfMime(), EmfMime);
        QMimeData data;
        // Keeps the data from being empty in the row without a metafile type, so the refusal there
        // is made with another type present.
        data.setText(QStringLiteral("beside it"));
        if (hasEmf)
            data.setData(EmfMime, bytes);
        QCOMPARE(emf.canConvertFromMime(formatNumbered(format), &data), can);
        PlatformMedium medium;
        QCOMPARE(emf.convertFromMime(formatNumbered(format), &data, medium), converts);
        if (converts) {
            QCOMPARE(medium.kind, PlatformMediumKind::EnhancedMetafile);
            QVERIFY(!medium.hasReleaseObject);
            QCOMPARE(medium.metafile.bytes(), bytes);
        } else {
            QVERIFY(medium.isEmpty());
            QVERIFY(medium.metafile.isNull());
        }
        QVERIFY(!emf.canConvertFromMime(formatNumbered(format), nullptr));
        // A fresh medium, because the one above may already hold a converted metafile and would
        // not show whether the null case left it alone.
        PlatformMedium untouched;
        QVERIFY(!emf.convertFromMime(formatNumbered(format), nullptr, untouched));
        QVERIFY(untouched.isEmpty());
    }

    void formatDescription()
    {
        ZPWinEmf emf;
        QMimeData data;
        // Same type name, but the data does not hold it yet: a format is offered only for data
        // that is really there.
        QVERIFY(emf.formatsForMime(EmfMime, &data).isEmpty());
        data.setData(EmfMime, sampleMetafile());
        const QVector<PlatformFormat> formats = emf.formatsForMime(EmfMime, &data);
        QCOMPARE(formats.size(), 1);
        const PlatformFormat &f = formats.first();
        QCOMPARE(f.format, 14);
        QVERIFY(!f.hasTargetDevice);
        QCOMPARE(f.aspect, PlatformAspect::Content);
        QCOMPARE(f.index, -1);
        QCOMPARE(f.medium, PlatformMediumKind::EnhancedMetafile);
        QVERIFY(emf.formatsForMime(QStringLiteral("image/png"), &data).isEmpty());
        QVERIFY(emf.formatsForMime(EmfMime, nullptr).isEmpty());
    }

    // To the program: the bytes of the metafile the data object gives, a
    // copy of their own; nothing when there is none to be had.
    void toMime_data()
    {
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<FakeDataObject::Behaviour>("behaviour");
        QTest::addColumn<bool>("can");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("expected");
        using B = FakeDataObject::Behaviour;
        const QByteArray good = sampleMetafile();
        QTest::newRow("a metafile") << EmfMime << good << B::Gives << true << true << good;
        QTest::newRow("no metafile") << EmfMime << QByteArray() << B::Gives << false << false << QByteArray();
        QTest::newRow("another type") << QStringLiteral("image/png") << good << B::Gives << false << false
                                      << QByteArray();
        QTest::newRow("claims one, gives none")
            << EmfMime << good << B::ClaimsButFails << true << false << QByteArray();
        QTest::newRow("another medium") << EmfMime << good << B::GivesOtherMedium << true << false << QByteArray();
        // Differs from the row that claims and gives none: here getData() succeeds, so the result
        // is a valid variant holding an empty array. A valid result therefore does not promise any
        // bytes.
        QTest::newRow("a handle without bytes")
            << EmfMime << good << B::GivesEmptyHandle << true << true << QByteArray();
    }
    void toMime()
    {
        QFETCH(QString, mime);
        QFETCH(QByteArray, held);
        QFETCH(FakeDataObject::Behaviour, behaviour);
        QFETCH(bool, can);
        QFETCH(bool, valid);
        QFETCH(QByteArray, expected);
        ZPWinEmf emf;
        FakeDataObject object(held, behaviour);
        QCOMPARE(emf.canConvertToMime(mime, &object), can);
        const QVariant v = emf.convertToMime(mime, &object, QVariant::ByteArray);
        QCOMPARE(v.isValid(), valid);
        // One request when the query agrees and none when it refuses; canConvertToMime() must not
        // fetch the metafile itself, or the count would be 2.
        QCOMPARE(object.gets, can ? 1 : 0);
        if (valid) {
            QCOMPARE(v.type(), QVariant::ByteArray);
            const QByteArray bytes = v.toByteArray();
            QCOMPARE(bytes, expected);
            // Byte arrays share their data when copied, so equal contents could still be the
            // handle's own memory; a different address shows a real copy. Empty arrays are left
            // out because Qt may give them all one address.
            if (!bytes.isEmpty())
                QVERIFY(bytes.constData() != object.metafile().bytes().constData());
        }
        QVERIFY(!emf.canConvertToMime(mime, nullptr));
        QVERIFY(!emf.convertToMime(mime, nullptr, QVariant::ByteArray).isValid());
    }

    // Metafiles another program might offer, written from the record
    // layout by emf_metafiles.py (and read by emf2svg): they pass through
    // both directions; bytes past a metafile's end stay behind.
    void metafilesOfTheLayout_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        QTest::newRow("nothing drawn") << "emf_minimal.emf" << 128;
        QTest::newRow("a rectangle") << "emf_rectangle.emf" << 152;
        QTest::newRow("bytes after its end") << "emf_trailing.emf" << 128;
    }
    void metafilesOfTheLayout()
    {
        QFETCH(QString, file);
        QFETCH(int, size);
        const QByteArray bytes = fixtureBytes(QStringLiteral("exchange"), file);
        // At least, not exactly: the trailing fixture is longer than its metafile. An empty
        // fixture fails here rather than in the conversions.
        QVERIFY(bytes.size() >= size);
        ZPWinEmf emf;
        QMimeData data;
        data.setData(EmfMime, bytes);
        PlatformMedium medium;
        QVERIFY(emf.convertFromMime(enhancedMetafileFormat(), &data, medium));
        QCOMPARE(medium.metafile.byteCount(), size);
        FakeDataObject other(bytes);
        QCOMPARE(emf.convertToMime(EmfMime, &other, QVariant::ByteArray).toByteArray(), bytes.left(size));
    }

    void mimeForFormat()
    {
        ZPWinEmf emf;
        QCOMPARE(emf.mimeForFormat(enhancedMetafileFormat()), EmfMime);
        QCOMPARE(emf.mimeForFormat(formatNumbered(3)), QString());
        QCOMPARE(emf.mimeForFormat(formatNumbered(0)), QString());
        // The type the converter was made with.
        ZPWinEmf other(QStringLiteral("application/x-other"));
        // The number 14 is fixed, but the type name belongs to the converter object, so two
        // converters can answer the same format with different names.
        QCOMPARE(other.mimeForFormat(enhancedMetafileFormat()), QStringLiteral("application/x-other"));
    }

    // A plot copied with the Windows offer: its metafile bytes go out as a
    // handle and come back through another program's data object unchanged.
    void windowsPlotCopyPassesThrough()
    {
        Plot plot(PlotSettings(), GeneralFitTable(), nullptr);
        PlotDimensions &d = plot.settings.dimensions;
        d.pageRect = d.innerRect = QRectF(0, 0, 400, 300);
        // The same area at 16 plot units to a page unit: 6400 by 4800 for a page of 400 by 300.
        d.plotUnitRect = QRectF(0, 0, 400 * 16, 300 * 16);
        QImage square(40, 40, QImage::Format_ARGB32);
        square.fill(Qt::red);
        plot.addImageObject(square, PlotItemList::kRoot, false);
        plot.deselectAllItems(PlotItemList::kRoot, false);
        AppRecord<ImageExportOptions>::get() = ImageExportOptions();
        // Accepts the image export question so that the copy runs without a user, and declines any
        // other request.
        PlotDialogPrompt::setPrompt([](const PlotDialogRequest &request, PlotDialogAnswer &) {
            return request.kind == PlotDialogKind::ImageExportSettings;
        });
        PlotClipboard::setPictureOffer(PictureOffer::Windows);
        PlotClipboard::setMetafileConverter([](const QPicture &picture, double) { return pictureToMetafile(picture); });
        std::unique_ptr<QMimeData> copied(PlotClipboard::copyMimeData(plot));
        // These hooks are shared by the whole program. They are put back before the first QVERIFY,
        // because a failing QVERIFY returns at once and would leave them set.
        PlotDialogPrompt::setPrompt(nullptr);
        PlotClipboard::resetPictureOffer();
        PlotClipboard::setMetafileConverter(nullptr);
        QVERIFY(copied);
        QVERIFY(copied->hasFormat(EmfMime));
        const QByteArray bytes = copied->data(EmfMime);
        QVERIFY(bytes.size() > 88);

        ZPWinEmf emf;
        const QVector<PlatformFormat> formats = emf.formatsForMime(EmfMime, copied.get());
        QCOMPARE(formats.size(), 1);
        QCOMPARE(emf.mimeForFormat(formats.first()), EmfMime);
        PlatformMedium medium;
        QVERIFY(emf.convertFromMime(formats.first(), copied.get(), medium));
        // The fake makes its handle before the medium is released, since the release empties the
        // medium these bytes are read from.
        FakeDataObject other(medium.metafile.bytes());
        releasePlatformMedium(medium);
        QVERIFY(medium.isEmpty());
        QVERIFY(emf.canConvertToMime(EmfMime, &other));
        QCOMPARE(emf.convertToMime(EmfMime, &other, QVariant::ByteArray).toByteArray(), bytes);
    }
};

// The .moc file included below carries the meta-object code that Q_OBJECT needs when the class is
// declared in a source file; without it the test does not link.
ZP_CORE_TEST_MAIN(ZPWinEmfTest)
#include "tst_ZPWinEmf.moc"
