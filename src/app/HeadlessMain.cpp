#include "engine/Scene.h"
int main() {
    engine::Scene scene;
    scene.Step(1.0 / 60);
    return 0;
}
