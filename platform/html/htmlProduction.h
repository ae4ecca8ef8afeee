#pragma once
// htmlProduction: the web view of the full-screen house-ad page, one per process.
// The view covers the fitted design area down to 50 design units above its bottom
// edge (where the close bar lies), kept clear of the unsafe bands; it starts hidden.
//
//   getInstance()    the one helper (Singleton), never null
//   place()          set the margins for the window as it is now (again after each resize)
//   createView()     make the view, place it, hide it; false when one exists or none can be made
//   (BasehtmlHelper operations: create, load, isLoadSuccess, isLoadFinish, setVisible, isVisible, destroy)

#include "BasehtmlHelper.h"
#include "Singleton.h"

class htmlProduction : public BasehtmlHelper, public Singleton<htmlProduction> {
public:
    htmlProduction() = default;
    ~htmlProduction() override = default;

    bool createView() override;
    void place() override;
};
