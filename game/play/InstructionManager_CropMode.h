#pragma once
// Announces each step of a level: opens the instruction panel, shows the
// whole message in the instruction bar and types it into the panel at 0.02 s
// of real time per letter. Closing the panel resumes the game, shows the
// gameplay buttons, arms the level timer and starts the in-level music.
//
// Message n is the text of task n of the current level; the level announces
// each task with its own message as it becomes current.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/util/Ui.h"

namespace furrow::game {

class InstructionManager_CropMode : public Component {
public:
    static constexpr float kLetterSeconds = 0.02f;

    int messageNum = 0;
    Ref<Text> instructionBarTxt;
    Ref<Text> instructionPanelTxt;
    Ref<Image> activeInstructionIcon;
    // The symbol drawn over the icon for the task's kind (board, tool, seeds...).
    Ref<Text> iconGlyph;
    // The picture drawn instead of a glyph for the kinds no glyph draws well (boarding).
    Ref<Image> iconPicture;
    Ref<Object> instrctionPanel;
    std::vector<std::string> message;
    SequenceHandle activeCoroutine;

    void onStart() override;

    void ShowInstructionText(int dialougeNum, int iconNum);
    void ManualPrintMessage(std::string data);
    void UpdatePanelIcon(std::string picture);
    void CloseInstructionPanel();

    static void reflect(Reflector<InstructionManager_CropMode>& r);

private:
    void typeMessage(std::string text);
    void showIcon(int task);
    Sequence TypeText(std::string text);
    bool typingStarted_ = false;
};

}  // namespace furrow::game
