#include "game/UndoDataScript.h"
