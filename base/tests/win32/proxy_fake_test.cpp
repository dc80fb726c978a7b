#include "socket_env.h"
