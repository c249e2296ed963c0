#include "olesrv/DdeLink.h"

DdeLink::~DdeLink() = default;

void DdeLink::forget(CZPDDEWND &) {}

namespace {

// Nobody listens: an initiate is acknowledged by nobody, and there is no
// server to post to.
class NoDdeServers : public DdeLink
{
public:
    void initiate(CZPDDEWND &, const QString &, const QString &) override {}
    bool postRequest(int, CZPDDEWND &, int, const QString &) override { return false; }
    bool postAdvise(int, CZPDDEWND &, const AdviseOptions &, const QString &) override { return false; }
    bool postUnadvise(int, CZPDDEWND &, int, const QString &) override { return false; }
    bool postAck(int, CZPDDEWND &, int, const QString &) override { return false; }
    bool postTerminate(int, CZPDDEWND &) override { return false; }
};

} // namespace

DdeLink &DdeLink::none()
{
    static NoDdeServers link;
    return link;
}
