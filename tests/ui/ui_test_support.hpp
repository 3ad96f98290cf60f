#pragma once
// Shared bits of the UI tests: a behaviour that counts calls made through event lists, and a fixture
// that registers it and sets the screen size.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/type_registry.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {

class CallRecorder : public Behaviour {
public:
    int hits = 0;
    std::vector<std::string> calls;
    static void describe(Describe<CallRecorder>& d) {
        d.op("Hit", &CallRecorder::hit).op("Named", &CallRecorder::named).op("Flag", &CallRecorder::flag).op("Value", &CallRecorder::value);
    }
    void hit() {
        ++hits;
        calls.push_back("Hit");
    }
    void named(const std::string& s) { calls.push_back("Named:" + s); }
    void flag(bool b) { calls.push_back(std::string("Flag:") + (b ? "true" : "false")); }
    void value(float v) { calls.push_back("Value:" + std::to_string(v)); }
};

class UiTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app().types().add<CallRecorder>("CallRecorder");
        // Input given between frames is applied when the next frame starts, after the last frame's edges
        // are cleared, as the platform's events and the input timeline are.
        app().frame_start_hooks().push_back([this] {
            auto feed = std::move(pending_);
            pending_.clear();
            for (auto& f : feed) f();
        });
    }
    void touch(TouchPhase phase, float x, float y, int finger = 0) {
        pending_.push_back([this, phase, x, y, finger] { app().input().touch(finger, phase, {x, y}); });
    }
    void mouse(bool down, float x, float y) {
        pending_.push_back([this, down, x, y] { app().input().mouse_button(0, down, {x, y}); });
    }
    void type_text(const std::string& utf8) {
        pending_.push_back([this, utf8] { app().input().text(utf8); });
    }
    void key(const std::string& name, bool down) {
        pending_.push_back([this, name, down] { app().input().key(name, down); });
    }
    // The component of a type on the object at a path; fails the test loudly when either is missing.
    template <class T>
    T& comp(const std::string& path) {
        GameObject* o = obj(path);
        if (!o) throw std::runtime_error("no object " + path);
        T* c = o->get_component<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    GameObject& object(const std::string& path) {
        GameObject* o = obj(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    UiSystem& ui() { return app().system<UiSystem>(); }
    void set_screen(int w, int h) { app().device().set_resolution(w, h, false); }
    // A press and release at one point, one frame apart.
    void tap(float x, float y, int finger = 0) {
        touch(TouchPhase::Began, x, y, finger);
        step();
        touch(TouchPhase::Ended, x, y, finger);
        step();
    }
    std::vector<std::function<void()>> pending_;
};

}  // namespace sy::test
