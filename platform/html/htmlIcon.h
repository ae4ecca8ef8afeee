#pragma once
// htmlIcon: the web view of the icon strip along the bottom of the screen, one per
// process. The strip spans the design area's width, stands on the bottom unsafe
// band and never scrolls; it starts hidden.
//
//   getInstance()    the one helper (Singleton), never null
//   place()          set the margins for the window as it is now (again after each resize)
//   createView()     make the view, forbid scrolling, place it, hide it; false when one exists or none can be
//   made (BasehtmlHelper operations: create, load, isLoadSuccess, isLoadFinish, setVisible, isVisible,
//   destroy)

#include "BasehtmlHelper.h"
#include "Singleton.h"

class htmlIcon : public BasehtmlHelper, public Singleton<htmlIcon> {
public:
    htmlIcon() = default;
    ~htmlIcon() override = default;

    bool createView() override;
    void place() override;
};
