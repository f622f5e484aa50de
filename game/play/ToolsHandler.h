#pragma once
// Lives on every tractor: its tool models, the cargo shown on its cart and
// trolley, the seated farmer, the volume that notices the farmer on foot, the
// follow-camera presets for each tool, and the reaction to mud and water.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow::game {

class ToolsHandler : public Component {
public:
    float defaultCamDistance = 6.0f, defaultCamHeight = 2.5f;
    float trollyCamDistance = 12.0f, trollyCamHeight = 3.5f;
    float cartCamDistance = 12.0f, cartCamHeight = 3.0f;
    float vehicleCamDistance = 14.5f, vehicleCamHeight = 4.3f;
    Ref<Object> farmerRespawnPos;
    Ref<Object> farmerDriving;
    Ref<Object> farmerDetectionTrigger;
    Ref<Object> trollyLoadTrigger;
    Ref<Object> waveParticals;
    std::vector<Ref<Object>> cartItemLoaded;
    std::vector<Ref<Object>> trollyItemLoaded;
    std::vector<Ref<Object>> tractorTools;
    int toolNum = 0;
    int itemToLoad = 0;

    void SetIdleTractor(bool status);
    void EnableTractorTool(int index);
    void ActivateSpecificTool();
    void DisableAllTools();
    void SetTractorInLoadPos();
    void SetTractorAfterLoadingCrop(int index);
    void AfterOrderCompletion();
    // Goods taken aboard at a loading point show on the trolley (entry `index`
    // of trollyItemLoaded); an index the tractor lacks shows nothing.
    void ShowTrolleyCargo(int index);
    void GameOver();

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void reflect(Reflector<ToolsHandler>& r);

private:
    static constexpr float kDrownedSeconds = 3.0f;  // in the water until the failed dialogue
    Sequence GameOverAfter(float seconds);
    void setCamera(float distance, float height);
};

}  // namespace furrow::game
