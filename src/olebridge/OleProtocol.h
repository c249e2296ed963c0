#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

class QDataStream;

// The protocol between the program and its embedding server "ZPOleSrv".
//
// Three one-way channels:
//  - the pipe "ZPOleServer", server to program: one 30-byte request per
//    connection, answered with 20 bytes, then closed;
//  - window messages, program to the server's hidden frame "ZPOLESHIM"
//    (posted, except REGISTER_PLOT, which is sent and returns the OLE id);
//  - named shared blocks "ZP%X%X": an int32 used length n, then n bytes.
// Texts (block names, paths, document names) travel as atoms. An OLE id
// (0-199, -1 none) names one embedded or linked plot in both programs.
namespace OleProtocol {

// The names under which the two programs find each other.
inline const QString PipeName = QStringLiteral("ZPOleServer");
inline const QString ServerWindowTitle = QStringLiteral("ZPOLESHIM");
inline const QString ProgramWindowTitle = QStringLiteral("Corvalumetry");

// Pipe requests, server to program. The program turns request m into its
// own event of type m - EventTypeOffset.
enum Request : qint32 {
    Draw = 4525,
    GetExtent = 4526,
    Save = 4527,
    Load = 4528,
    CloseItemRequest = 4531,
    AssignOleId = 4532,
    ShowItem = 4533,
    ShutdownDone = 4534,
    CopyItemDone = 4539,
    DeleteMmFile = 4540,
    NewItem = 4542,
    DocName = 4543,
    QueryStatus = 4544,
};
constexpr int EventTypeOffset = 24;
constexpr int eventTypeOf(qint32 request) { return request - EventTypeOffset; }
// Whether a pipe request carries one of the numbers above.
bool isKnownRequest(qint32 message);

// Window messages, program to the server window "ZPOLESHIM".
enum WindowMessage : qint32 {
    CopyItem = 4524,
    ItemChanged = 4529,
    Shutdown = 4530,
    CloseItem = 4531,
    DrawDone = 4535,
    SaveDone = 4536,
    ExtentWidth = 4537,
    RegisterPlot = 4538,    // sent: the result is the OLE id
    LoadDone = 4541,
    StatusAnswer = 4544,    // wParam 1 ready, 0 shutting down
    ExtentHeight = 4545,
};

// The argument of AssignOleId: the atom in bits 0-15 and two flags.
constexpr quint32 AssignEmbedded = 0x80000000u;
constexpr quint32 AssignLinked = 0x40000000u;
constexpr quint32 AssignAtomMask = 0x0000FFFFu;

// The one name of an embedded object's atom in AssignOleId.
inline const QString EmbeddedObjectName = QStringLiteral("embedded object");

// Atoms carry at most this many UTF-16 units of text (the reader's buffer
// holds one more for the terminator).
constexpr int AtomBufferUnits = 260;
constexpr int AtomMaxUnits = 255;

// Sizes of the pipe's request and answer.
constexpr int RequestBytes = 30;
constexpr int AnswerBytes = 20;

// The block name: "ZP", the server's millisecond tick count and the OLE id,
// each in upper-case hexadecimal without leading zeros.
QString blockName(quint32 tick, int oleId);

// One side of the extent in 0.01 mm: points × 2540 / 72, divided by
// scalePercent / 100 (0 or below counts as 1 %), rounded halves up; a
// result of 0 (or one that does not fit) is 1000.
int extentFromPoints(double points, double scalePercent);
constexpr int DefaultExtent = 1000;

} // namespace OleProtocol

// One request on the pipe, after the 9 units of magic "ZPOLE_MSG".
struct OlePipeRequest
{
    qint32 message = 0;
    qint32 oleId = 0;
    qint32 argument = 0;

    // The 30 bytes: magic in UTF-16LE, then the three numbers, little-endian.
    QByteArray toBytes() const;
    // The request of the first 30 bytes; none for fewer bytes or another magic.
    static std::optional<OlePipeRequest> fromBytes(const QByteArray &bytes);

    // The 20 bytes of the answer: "ZPOLE_ACK" and a 0 unit.
    static QByteArray answerBytes();
    // The 20 bytes of the answer to a request of an unknown number:
    // "ZPOLE_ERR" and the code (156, the program's message of an unknown
    // request). Whoever waits for the answer above takes it as a failure.
    static constexpr quint16 UnknownRequestCode = 156;
    static QByteArray errorAnswerBytes(quint16 code = UnknownRequestCode);
    static bool isAnswer(const QByteArray &bytes);

    bool operator==(const OlePipeRequest &o) const
    {
        return message == o.message && oleId == o.oleId && argument == o.argument;
    }
};

// The request as the program reads it: stream version 18, little-endian,
// 9 characters of magic then three int32. The reader sets the stream's
// status to ReadCorruptData on another magic.
QDataStream &operator<<(QDataStream &out, const OlePipeRequest &request);
QDataStream &operator>>(QDataStream &in, OlePipeRequest &request);
