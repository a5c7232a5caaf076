// quorvel: the game in a desktop window (see game/game_app.h).
#include "game/game_app.h"

int main(int argc, char** argv) { return qv::GameMain(argc, argv); }
