#pragma once
// Enumerations shared between the game's subsystems. The numeric values are
// the ones stored in scene data and compared in code; never renumber them.
namespace furrow::game {

// The four play modes. Mode selection stores them 1-based ("CurrentMode");
// in memory they are 0-based.
enum class ModeType { Mode_1 = 0, Mode_2 = 1, Mode_3 = 2, Mode_4 = 3 };

// How a level starts: the farmer on foot beside an idle tractor, or already
// in the driver's seat.
enum class ControlType { TP_Control = 0, Vehicle_Control = 1 };

// Driving input inside the desktop editor build: keyboard turns the on-screen
// driving controls off.
enum class VehicleControl { Keyboard = 0, Buttons = 1 };

// What a passenger volume does.
enum class TaskTriggerType { Pick_Passengers = 0, Drop_Passengers = 1 };

// The tool a tool area hands over. Values 0 to 7 are the indices of the
// tractor's tool objects; None hands over nothing.
enum class ToolType {
    Tractor = 0,
    Trees = 1,
    Logs = 2,
    Seeds = 3,
    HensCrates = 4,
    Animals = 5,
    waterTank = 6,
    DamagedVehicle = 7,
    None = 8
};

// Names of the tractor's cargo slots. The slot itself travels as a plain int.
enum class ItemToLoad {
    Tractor = 0,
    Trees = 1,
    Logs = 2,
    Grains = 3,
    HensCrates = 4,
    Animals = 5,
    MaizeSeeds = 6,
    none = 7
};

// Declares the member names above to scene data (names or numbers may be written).
void declareGameEnums();

}  // namespace furrow::game
