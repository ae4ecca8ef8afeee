#pragma once
// TitlePanel: what the title asks of a panel it lays over itself (the sound
// settings, the house ad, the maker panel). The title reads the panel's state
// every frame and sets its touch-enabled flag once the panel has slid in.
//
//   getPanelState()              0 build on the next frame, 1 built, 2 showing, 4 closed (the title watches
//   for 4) setPanelTouchEnabled(b)      the panel handles touches only while set

class TitlePanel {
public:
    virtual ~TitlePanel() = default;
    virtual int getPanelState() const = 0;
    virtual void setPanelTouchEnabled(bool enabled) = 0;
};
