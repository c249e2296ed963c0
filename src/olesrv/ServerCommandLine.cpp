/*
 * Sorts the arguments in one pass from left to right into the fields of a ServerCommandLine, with
 * the leftovers in unknown. The tests run in order, so a switch is tried before the same text can
 * count as a path.
 */
#include "olesrv/ServerCommandLine.h"

namespace {

bool isSwitch(const QString &argument, const char *name)
{
    if (argument.size() < 2 || (argument.at(0) != QLatin1Char('/') && argument.at(0) != QLatin1Char('-')))
        return false;
    // One leading character is dropped and case is ignored: /embedding and -Embedding match,
    // --Embedding does not, as its second dash stays.
    return argument.mid(1).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

ServerCommandLine ServerCommandLine::parse(const QStringList &arguments)
{
    ServerCommandLine line;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (isSwitch(a, "Embedding")) {
            line.embedding = true;
        } else if (isSwitch(a, "Automation")) {
            line.automation = true;
        } else if (a == QLatin1String("--container") && i + 1 < arguments.size()) {
            // The container stands for one that started the server for
            // its objects.
            line.containerScript = arguments.at(++i);
            line.embedding = true;
        } else if (!a.startsWith(QLatin1Char('-')) && !a.startsWith(QLatin1Char('/')) && line.file.isEmpty()) {
            line.file = a;
        } else if (a.startsWith(QLatin1Char('/')) && line.file.isEmpty() && a.size() > 1
                   && a.indexOf(QLatin1Char('/'), 1) > 0) {
            // An absolute path, not a switch.
            line.file = a;
        } else {
            // Comes here: a second path, /x without a further slash, or --container as the last
            // argument, with no script after it.
            line.unknown.append(a);
        }
    }
    return line;
}
