/*
 * Shows a task's message in the bar at once and types it into the panel letter by letter. A task
 * number is checked against the current level's tasks, then picks the icon and passes the text to
 * typeMessage, which ManualPrintMessage feeds with free text. The running sequence is held in
 * activeCoroutine, so a new message or a closing panel can stop it. Closing then hands over to the
 * level controller and the music.
 */
#include "game/play/InstructionManager_CropMode.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "game/play/LevelController.h"
#include "game/play/LevelMeta.h"
#include "game/sound/SoundManager.h"
#include "game/state/Game_Controller.h"
#include "game/util/Ui.h"

namespace furrow::game {

void InstructionManager_CropMode::reflect(Reflector<InstructionManager_CropMode>& r) {
    r.field("messageNum", &InstructionManager_CropMode::messageNum)
        .field("instructionBarTxt", &InstructionManager_CropMode::instructionBarTxt)
        .field("instructionPanelTxt", &InstructionManager_CropMode::instructionPanelTxt)
        .field("activeInstructionIcon", &InstructionManager_CropMode::activeInstructionIcon)
        .field("iconGlyph", &InstructionManager_CropMode::iconGlyph)
        .field("instrctionPanel", &InstructionManager_CropMode::instrctionPanel)
        .field("message", &InstructionManager_CropMode::message);
    // The operation carries one value while the method takes two, so a lambda adapts it. A value
    // that does not read as an integer becomes 0, which asks for the first task's message.
    r.op("ShowInstructionText", ValueKind::Int,
         [](InstructionManager_CropMode& m, const Value& n) { m.ShowInstructionText(n.asInt().value_or(0), 0); })
        .op("ManualPrintMessage", &InstructionManager_CropMode::ManualPrintMessage)
        .op("UpdatePanelIcon", &InstructionManager_CropMode::UpdatePanelIcon)
        .op("CloseInstructionPanel", &InstructionManager_CropMode::CloseInstructionPanel);
}

void InstructionManager_CropMode::onStart() {
    if (auto* hub = Game_Controller::Instance()) hub->ref_InstructionManager_CropMode = Ref<InstructionManager_CropMode>(this);
}

void InstructionManager_CropMode::ShowInstructionText(int dialougeNum, int /*iconNum*/) {
    auto* hub = Game_Controller::Instance();
    LevelMeta* level = hub ? hub->ref_LevelMeta.get() : nullptr;
    // A missing hub or level data ends here too, with the same log line, and the panel keeps what
    // it showed. With three tasks, 0 to 2 pass and 3 is refused.
    if (!level || dialougeNum < 0 || dialougeNum >= static_cast<int>(level->levelTasks.size())) {
        // The level data names a message it does not have; say so rather than show a wrong text.
        logError("instruction message {} is not a task of the current level", dialougeNum);
        return;
    }
    showIcon(dialougeNum);
    typeMessage(level->levelTasks[static_cast<size_t>(dialougeNum)].dialogues);
}

namespace {
struct IconLook {
    const char* glyph;
    Colour frame;
};
// One symbol and one frame colour per kind of task, so a player can tell at a
// glance what the next job is.
IconLook lookOf(TaskIcon icon) {
    switch (icon) {
        case TaskIcon::Board: return {"☸", colourFromHex(0xe8574a)};
        case TaskIcon::Tool: return {"⚙", colourFromHex(0x9aa7b4)};
        case TaskIcon::Seeds: return {"⚘", colourFromHex(0x8fd16a)};
        case TaskIcon::Crop: return {"☘", colourFromHex(0xf2c94c)};
        case TaskIcon::Goods: return {"▦", colourFromHex(0xd9a066)};
        case TaskIcon::Passengers: return {"☺", colourFromHex(0xf2994a)};
        case TaskIcon::Finish: return {"⚑", colourFromHex(0xffffff)};
        case TaskIcon::Water: return {"☂", colourFromHex(0x7cc6ee)};
        case TaskIcon::Logs: return {"⚒", colourFromHex(0xb98552)};
        // Drive shares the arrow below with any value outside the enum, so the function has a look
        // to return for every input.
        case TaskIcon::Drive: break;
    }
    return {"➜", colourFromHex(0xffd966)};
}
}  // namespace

void InstructionManager_CropMode::showIcon(int task) {
    LevelMeta* level = Game_Controller::Instance()->ref_LevelMeta.get();
    if (!level || task < 0 || task >= static_cast<int>(level->levelTasks.size())) return;
    const IconLook look = lookOf(level->levelTasks[static_cast<size_t>(task)].icon);
    setText(iconGlyph, look.glyph);
    if (activeInstructionIcon) activeInstructionIcon->colour = look.frame;
}

void InstructionManager_CropMode::ManualPrintMessage(std::string data) { typeMessage(std::move(data)); }

void InstructionManager_CropMode::UpdatePanelIcon(std::string picture) {
    if (activeInstructionIcon) activeInstructionIcon->picture = Asset<ui::UiPicture>{std::move(picture)};
}

// A new message replaces one still being typed, so the panel always reads as
// exactly one message, the one in the bar.
void InstructionManager_CropMode::typeMessage(std::string text) {
    activeCoroutine.stop();
    activeCoroutine = startSequence(TypeText(std::move(text)));
    typingStarted_ = true;
}

// The text is taken by value because the sequence goes on over many frames after typeMessage has
// returned; a reference would dangle.
Sequence InstructionManager_CropMode::TypeText(std::string text) {
    setActive(instrctionPanel, true);
    setText(instructionBarTxt, text);
    setText(instructionPanelTxt, "");
    // Letter i appears kLetterSeconds * i after the start, on the real clock,
    // however long the frames are (several letters land in one long frame).
    std::vector<size_t> ends;  // byte end of each letter, keeping UTF-8 letters whole
    // The lead byte gives the letter's length, so the loop steps over whole letters: "a☸" is 1 + 3
    // bytes and gives ends 1 and 4. The min keeps a letter cut off at the end of the text from
    // pointing past it.
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        i += lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        ends.push_back(std::min(i, text.size()));
    }
    const double start = engine().clock().realTime();
    size_t shown = 0;
    while (shown < ends.size()) {
        const double elapsed = engine().clock().realTime() - start;
        // The + 1 makes the first letter due at time zero; at 0.05 s the quotient is 2.5, so three
        // letters are due. The tiny addend keeps a quotient just under a whole number from losing
        // a letter, and the min stops at the text's end.
        const size_t due = std::min(ends.size(), static_cast<size_t>(elapsed / kLetterSeconds + 1e-9) + 1);
        if (due > shown) {
            shown = due;
            setText(instructionPanelTxt, text.substr(0, ends[shown - 1]));
            if (auto* s = SoundManager::Get()) s->PlayLetterTypingSound();
        }
        co_await nextFrame();
    }
    // The last letter appears one letter's time before this end: of ten letters it comes at 0.18 s
    // and the sequence waits until 0.20 s. An empty text skips both the loop and this wait.
    const double done = static_cast<double>(ends.size()) * kLetterSeconds;
    const double left = done - (engine().clock().realTime() - start);
    if (left > 0) co_await waitReal(static_cast<float>(left));
    co_await nextFrame();
}

void InstructionManager_CropMode::CloseInstructionPanel() {
    auto* sound = SoundManager::Get();
    if (sound) sound->playButtonClickSound();
    // Set by the first message and not cleared afterwards, so later closes stop the handle even
    // when the typing has already run out.
    if (typingStarted_) {
        activeCoroutine.stop();
        if (sound) sound->StopLetterTypingSound();
    }
    setActive(instrctionPanel, false);
    if (LevelController* c = levelController()) {
        c->ShowControls();
        c->HandleTimer();
    }
    // A missing music source counts as not playing. Music already running is left alone, so
    // closing a later instruction does not start it over.
    if (sound && !(sound->gamePlaySongsSource && sound->gamePlaySongsSource->isPlaying())) sound->playGamePlaySongs(1.0f);
}

}  // namespace furrow::game
