#include "game/GameScript.h"

#include "game/UndoDataScript.h"

namespace quillory {

GameScript* GameScript::Instance = nullptr;

GameScript::GameScript() = default;
GameScript::~GameScript() = default;

}  // namespace quillory
