#include "exchange/OleServerHost.h"

OleServerHost::~OleServerHost() = default;
