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
#include "game/util/SingletonRef.h"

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
T* instanceOf(SingletonRef<T>& registration) {
    if (!registration) registration.adopt(findOrCreate<T>());
    return registration.get();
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
    virtual bool singletonCreate() { return registration().keepFirst(static_cast<T&>(*this)); }
    static SingletonRef<T>& registration() {
        static SingletonRef<T> r;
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
    virtual bool singletonCreate() { return registration().keepFirst(static_cast<T&>(*this)); }
    static SingletonRef<T>& registration() {
        static SingletonRef<T> r;
        return r;
    }
};

template <class T>
class SingletonScene : public Singleton<T> {
protected:
    bool singletonCreate() override {
        Singleton<T>::registration().registerFirst(static_cast<T&>(*this));
        return true;
    }
};

template <class T>
class SingletonScenePro : public SingletonPro<T> {
protected:
    bool singletonCreate() override {
        SingletonPro<T>::registration().registerFirst(static_cast<T&>(*this));
        return true;
    }
};

template <class T>
class SingletonInternal : public Component {
public:
    void onCreate() override { registration().registerFirst(static_cast<T&>(*this)); }

protected:
    static SingletonRef<T>& registration() {
        static SingletonRef<T> r;
        return r;
    }
};

}  // namespace furrow::game
