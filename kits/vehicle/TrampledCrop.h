#pragma once
// A standing crop row that lies down where a tractor or the tool it pulls
// goes over it, instead of the tractor showing through the crop. Give the row
// a trigger collider the size of the standing crop (volumes placed in the
// world see bodies and the volumes riding on them) and this component. The
// row's model (`crop`; best a child, so that the trigger keeps its size) is
// pressed down to flattenedHeight of its height over flattenSeconds, and
// stands up again recoverSeconds after the last vehicle has left it (never,
// with 0: a field that has been worked stays worked).
//
//   { "name": "Wheat0", "components": [
//       { "type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [0.6, 1, 4] },
//       { "type": "TrampledCrop", "crop": "Model" } ],
//     "children": [ { "name": "Model", "components": [ { "type": "MeshRenderer", "model": "crop_row" } ] } ] }
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace furrow {

class TrampledCrop : public Component {
public:
    Ref<Object> crop;  // the model pressed down; empty: this object
    std::vector<std::string> flattenedBy = {"Tractor", "BackCol"};  // tags of what presses it down
    float flattenedHeight = 0.2f;  // share of its standing height
    float flattenSeconds = 0.25f;
    float recoverSeconds = 0.0f;   // after the last vehicle left; 0: stays down

    // 0 standing .. 1 lying flat.
    float flattened() const { return lying_; }

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    static void reflect(Reflector<TrampledCrop>& r);

private:
    bool pressesDown(const Collider& other) const;
    Object& model();
    void show();
    Sequence LieDown();
    Sequence StandUp();

    float lying_ = 0.0f;
    float standingHeight_ = -1.0f;  // the model's own y scale before it was pressed down
    int onTop_ = 0;                 // vehicles (and tools) on the row now
    SequenceHandle moving_;
};

}  // namespace furrow
