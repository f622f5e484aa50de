#pragma once

namespace furrow::synth {

// One-pole low-pass: a gentle 6 dB/octave roll-off that takes the edge off.
class OnePoleLowpass {
public:
    OnePoleLowpass(float cutoffHz, int sampleRate);
    void setCutoff(float cutoffHz);
    float process(float x) {
        state_ += coef_ * (x - state_);
        return state_;
    }

private:
    float rate_;
    float coef_ = 1.0f;
    float state_ = 0.0f;
};

// Second-order filter (RBJ cookbook), used to shape noise into percussion.
class Biquad {
public:
    enum class Kind { Lowpass, Highpass, Bandpass };
    Biquad(Kind kind, float cutoffHz, float q, int sampleRate);
    void set(Kind kind, float cutoffHz, float q);
    float process(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float rate_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace furrow::synth
