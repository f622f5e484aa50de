#pragma once
// Singleton component bases. T is the derived class. A registration whose
// component has been destroyed counts as no registration.
//
//   Singleton<T>          one instance, kept across scene loads; a later copy destroys its own object
//   SingletonPro<T>       the same with a registration of its own (on the ROL base)
//   SingletonScene<T>     first one registers; nothing destroyed, not kept across scenes
//   SingletonScenePro<T>  SingletonScene on the SingletonPro registration
//   SingletonInternal<T>  first one registers; no Instance accessor
#include "engine/core/Engine.h"

namespace furrow::game {

namespace detail {
// The first live T of the running scenes, or a new object named after T holding one.
template <class T>
T* findOrCreate() {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    if (T* found = e->findComponent<T>()) return found;
    Object& o = e->createObject(typeInfoOf<T>().name);
    return o.addComponent<T>();
}

// The registered instance, found or created on first use.
template <class T>
T* instanceOf(Ref<T>& registration) {
    if (!registration)
        if (T* t = findOrCreate<T>(); t && !registration) registration = Ref<T>(t);
    return registration.get();
}

// The creation step of the kept singletons: a newcomer destroys its own
// object when another one is registered; otherwise it registers and is kept
// across scene loads. False when it removed itself.
template <class T>
bool claim(Ref<T>& registration, T* self) {
    if (registration && registration.get() != self) {
        self->engine().destroy(self->object());
        return false;
    }
    registration = Ref<T>(self);
    self->engine().keepAcrossScenes(self->object());
    return true;
}
}  // namespace detail

template <class T>
class Singleton : public Component {
public:
    static T* Instance() { return detail::instanceOf(registration()); }
    static bool HasInstance() { return static_cast<bool>(registration()); }

    void onCreate() override { singletonCreate(); }

protected:
    // The creation step; false when this copy removed itself.
    virtual bool singletonCreate() { return detail::claim(registration(), static_cast<T*>(this)); }
    static Ref<T>& registration() {
        static Ref<T> r;
        return r;
    }
};

// Empty base of SingletonPro.
class ROL : public Component {};

template <class T>
class SingletonPro : public ROL {
public:
    static T* Instance() { return detail::instanceOf(registration()); }
    void onCreate() override { singletonCreate(); }

protected:
    virtual bool singletonCreate() { return detail::claim(registration(), static_cast<T*>(this)); }
    static Ref<T>& registration() {
        static Ref<T> r;
        return r;
    }
};

template <class T>
class SingletonScene : public Singleton<T> {
protected:
    bool singletonCreate() override {
        if (!Singleton<T>::registration()) Singleton<T>::registration() = Ref<T>(static_cast<T*>(this));
        return true;
    }
};

template <class T>
class SingletonScenePro : public SingletonPro<T> {
protected:
    bool singletonCreate() override {
        if (!SingletonPro<T>::registration()) SingletonPro<T>::registration() = Ref<T>(static_cast<T*>(this));
        return true;
    }
};

template <class T>
class SingletonInternal : public Component {
public:
    void onCreate() override {
        if (!registration()) registration() = Ref<T>(static_cast<T*>(this));
    }

protected:
    static Ref<T>& registration() {
        static Ref<T> r;
        return r;
    }
};

}  // namespace furrow::game
