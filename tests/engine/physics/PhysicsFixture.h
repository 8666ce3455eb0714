#pragma once
// A headless engine with a physics world, helpers to place colliders, and a behaviour that writes down
// the trigger and collision callbacks it hears.
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "platform/Collision.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"

// Notes "<object>: enter <other>", "... exit <other>" and "... hit <other>".
class ContactProbe : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<ContactProbe>("ContactProbe");
        return type;
    }
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(Collision& collision) override {
        Note("hit", *collision.collider);
        last = collision;
    }
    std::vector<std::string>* sink = nullptr;
    Collision last;

private:
    void Note(const char* what, Collider& other) {
        sink->push_back(gameObject().name() + ": " + what + " " + other.gameObject().name());
    }
};

// Walks its character controller at a fixed velocity every frame.
class Walker : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Walker>("Walker");
        return type;
    }
    void Update() override { flags |= GetController().Move(velocity * Time::deltaTime()); }
    CharacterController& GetController() { return *gameObject().GetComponent<CharacterController>(); }
    Vector3 velocity{};
    int flags = 0;
};

class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        world = &PhysicsWorld::Of(*engine);
    }
    BoxCollider& Box(const std::string& name, Vector3 position, Vector3 size, bool trigger = false, int layer = 0,
                     GameObject* parent = nullptr) {
        // Built inactive, as a scene file would build it, so the collider joins the world as set up.
        GameObject& object = Object(name, parent, false);
        object.transform().SetPosition(position);
        object.SetLayer(layer);
        BoxCollider& box = Add<BoxCollider>(object);
        box.size = size;
        box.isTrigger = trigger;
        object.SetActive(true);
        return box;
    }
    ContactProbe& Probe(GameObject& object) {
        ContactProbe& probe = Add<ContactProbe>(object);
        probe.sink = &contacts;
        return probe;
    }
    std::vector<std::string> Contacts(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : contacts)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    // A standing player capsule (radius 0.5, height 2) that walks at `velocity`.
    Walker& Player(Vector3 position, Vector3 velocity) {
        GameObject& object = Object("Player", nullptr, false);
        object.transform().SetPosition(position);
        Add<CharacterController>(object);
        Walker& walker = Add<Walker>(object);
        walker.velocity = velocity;
        object.SetActive(true);
        return walker;
    }

    PhysicsWorld* world = nullptr;
    std::vector<std::string> contacts;
};
