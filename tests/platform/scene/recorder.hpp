/*
 * Lets scene tests observe the engine through a Behaviour whose lifecycle hooks write to one
 * journal kept in the app's state. An entry joins the recorder's label and the hook name, such as
 * "r:awake", so a test can check both how often and in what order hooks ran. The described fields
 * and operations expose the same object by name, and register_test_types makes the type known as
 * "Recorder".
 */
#pragma once
// Test behaviours that record what the engine does to them.
#include <string>
#include <vector>

#include "platform/scene/app.hpp"
#include "platform/scene/event_list.hpp"

namespace sy::test {

// Shared journal of lifecycle calls: "name:hook".
struct Journal {
    std::vector<std::string> lines;
    int count(const std::string& s) const {
        int n = 0;
        for (const auto& l : lines) n += l == s;
        return n;
    }
    // Gives the first match, or -1 when the line is absent. Rule out -1 before comparing two
    // positions, because it sorts ahead of a real entry.
    int index(const std::string& s) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return static_cast<int>(i);
        return -1;
    }
};

class Recorder : public Behaviour {
public:
    // Recorders that keep the default label write identical lines, so give them different labels
    // when a test must tell them apart.
    std::string label = "r";
    int number = 0;
    float speed = 1.0f;
    bool flag = false;
    Color tint;
    glm::vec3 offset{0.0f};
    Handle<GameObject> other;
    Handle<Recorder> peer;
    std::vector<int> list;
    EventList onFire;
    int pings = 0;
    int last_arg = 0;
    std::string last_text;

    static void describe(Describe<Recorder>& d) {
        d.field("label", &Recorder::label)
            .field("number", &Recorder::number)
            .field("speed", &Recorder::speed)
            .field("flag", &Recorder::flag)
            .field("tint", &Recorder::tint)
            .field("offset", &Recorder::offset)
            .field("other", &Recorder::other)
            .field("peer", &Recorder::peer)
            .field("list", &Recorder::list)
            .field("onFire", &Recorder::onFire)
            .op("Ping", &Recorder::Ping)
            .op("Add", &Recorder::Add)
            .op("Say", &Recorder::Say)
            .op("Fire", &Recorder::Fire);
    }

    void Ping() { ++pings; note("Ping"); }
    // Add and Say keep their argument for the test to read and, unlike Ping, write nothing to the
    // journal.
    void Add(int n) { last_arg = n; number += n; }
    void Say(std::string s) { last_text = std::move(s); }
    void Fire() { onFire.invoke(); }

    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override { note("start"); }
    void fixed_update() override { note("fixed_update"); }
    void update() override { note("update"); }
    void late_update() override { note("late_update"); }
    void on_disable() override { note("on_disable"); }
    void on_destroy() override { note("on_destroy"); }

    void note(const std::string& hook) { app().state<Journal>().lines.push_back(label + ":" + hook); }
};

inline void register_test_types(TypeRegistry& types) { types.add<Recorder>("Recorder"); }

}  // namespace sy::test
