// Writes the help folder and the manual beside the program at build time.
#include "commands/HelpFolderWriter.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zp_helppages <program folder>\n");
        return 2;
    }
    QString message;
    if (!HelpFolderWriter::write(QString::fromLocal8Bit(argv[1]), &message)) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return 1;
    }
    return 0;
}
