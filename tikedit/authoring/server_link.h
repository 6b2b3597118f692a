#pragma once

#include "data/server_session.h"

// The name the import window still uses for the add-question window's kept session.
class ServerLink : public ServerSession
{
};
