#pragma once

#include <QString>

#include <memory>

class SharedBlock;

// One block of the shared-block table: created by the program, or opened
// after the server made it.
struct SharedFile
{
    int id = -1;                          // -32000 to -31901
    std::unique_ptr<SharedBlock> handle;  // null once the handle is closed
    char *view = nullptr;                 // the whole block; null once unmapped
    int cursor = 0;                       // offset of the next append; valid with a view
    int size = 0;                         // length field included
    QString name;
};
