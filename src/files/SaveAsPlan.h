#pragma once

// What a Save As writes, decided by the window kind, the file kind of the
// chosen name's suffix and the position of the selected filter: the suffix
// picks the kind of file, the filter only its variant.
struct SaveAsPlan
{
    enum Action { Refuse, Document, Text, Picture };
    enum Encoding { ExportEncoding, Utf8, Utf16 };

    Action action = Refuse;
    int version = 0;             // of a document
    bool includeData = true;     // plot documents: the plot's data windows go with it
    bool group = false;          // layout documents: the plot windows it shows go with it
    bool groupSeparator = false; // text: the group-separator character, not a tab, separates cells
    Encoding encoding = ExportEncoding;
    int pictureKind = -1;        // FileTypes kind of a picture export

    // The version the window may later save to in place.
    bool isCurrentVersion() const;

    // windowKind: WindowKind::Data, Plot or Layout; any other refuses.
    static SaveAsPlan choose(int windowKind, int fileKind, int filterIndex);
};

bool operator==(const SaveAsPlan &a, const SaveAsPlan &b);
