#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

class ServerDoc;

// Where an item draws. There is no device here to play a metafile on: the
// drawing keeps the mapping the item set and the metafile bytes it played,
// for the one that asked (the clipboard, the scripted container).
struct DrawingContext
{
    bool anisotropic = false;
    QPoint windowOrigin;
    QSize windowExtent;
    QSize viewportExtent;
    QByteArray metafile;
};

// The item of a server document that a container draws, measures and
// activates; drawing and sizing go to the main program.
class ServerItem
{
public:
    enum class Aspect { Content, Thumbnail, Icon, DocPrint };
    static constexpr int VerbPrimary = 0;
    static constexpr int VerbShow = -1;
    static constexpr int VerbOpen = 1;
    static constexpr int VerbHide = -3;

    ServerItem(ServerDoc &document, const QString &itemName = QString());

    // The extent in 0.01 mm from the main program, then its metafile;
    // size is the extent. False, with no metafile, when no whole picture
    // came (the main program gone or failed, no or a broken block).
    bool onDraw(DrawingContext &context, QSize &size);
    // The content's extent; false for the other aspects.
    bool onGetExtent(Aspect aspect, QSize &size);
    // The primary and show verbs open the object; the verb carried out.
    int onDoVerb(int verb);
    // The item's native data: the document's stored bytes; none when the
    // save failed.
    std::optional<QByteArray> serialize();

    ServerDoc &document() const { return m_document; }
    QString itemName;

private:
    // The two extent messages, whether or not the request went out.
    QSize waitForExtent();

    ServerDoc &m_document;
};
