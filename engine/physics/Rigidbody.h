#pragma once
// A body that physics moves: gravity, collisions, forces, drag. Its shape is
// made of the colliders on its object and below it (down to the next
// Rigidbody). A kinematic body is moved only by code placing its transform;
// it pushes others and is never pushed.
//
// The fields can be written directly (scene data and scripts do); the physics
// system applies a change at its next step. The setters apply it at once.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace furrow {

class PhysicsSystem;

class Rigidbody : public Component {
public:
    float mass = 1.0f;          // kg
    // Each physics step the velocity is scaled by 1 / (1 + dt * drag): 0 keeps
    // it, 5 stops a tractor within about a second.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;
    glm::vec3 centerOfMass{0.0f};  // in the object's frame

    static void reflect(Reflector<Rigidbody>& r);

    void setMass(float m);
    void setDrag(float d);
    void setAngularDrag(float d);
    void setKinematic(bool k);
    void setUseGravity(bool g);

    // World velocity of the body (zero before it exists or while kinematic).
    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(glm::vec3 v);
    void addForce(glm::vec3 force);      // over the next step, N
    void addImpulse(glm::vec3 impulse);  // at once, N s: velocity changes by impulse / mass
    void addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint);
    // Stops all motion.
    void sleep();

    // The body in the physics world, built now if it is due; empty without a physics system.
    BodyHandle body();
    PhysicsSystem* system() const;

    void onEnable() final;
    void onDisable() final;
};

}  // namespace furrow
