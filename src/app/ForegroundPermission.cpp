/*
 * Has no effect on this system: the process id is ignored.
 */
#include "app/ForegroundPermission.h"

void allowForegroundActivation(qint64 processId)
{
    Q_UNUSED(processId);
}
