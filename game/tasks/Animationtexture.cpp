/*
 * Adds speed times frame time to a running offset on each late update and hands the total to the
 * renderer cached at creation, if that is enabled.
 */
#include "game/tasks/Animationtexture.h"

#include "engine/core/Engine.h"

namespace furrow::game {

void Animationtexture::reflect(Reflector<Animationtexture>& r) { r.field("Animationspeed", &Animationtexture::Animationspeed); }

void Animationtexture::onCreate() { renderer_ = Ref<MeshRenderer>(getComponent<MeshRenderer>()); }

void Animationtexture::onLateUpdate() {
    uvOffset += Animationspeed * engine().clock().frameTime();
    if (renderer_ && renderer_->enabled()) renderer_->setTextureOffset("_MainTex", uvOffset);
}

}  // namespace furrow::game
