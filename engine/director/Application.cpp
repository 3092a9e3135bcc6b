/*
 * The application constructed last is the instance; destroying an earlier one leaves it in place.
 */
#include "engine/director/Application.h"

namespace stage {

Application* Application::s_instance = nullptr;

Application::Application() { s_instance = this; }

Application::~Application() {
    if (s_instance == this) s_instance = nullptr;
}

}  // namespace stage
