#pragma once

// The page host's slots, as its buttons and the pages' Back and Next
// buttons call them: each commits the page shown and switches to its page
// ("Run Simulation" opens the run dialog instead).
class SetupPage;

class PageHost {
public:
    virtual ~PageHost() = default;

    // The page made current by the last switch; null for the moment of a
    // fallback, and in a host that holds no pages. A page that reads the
    // simulation file asks it after the read, which may have moved the host
    // on to another page.
    virtual SetupPage* CurrentPage() const { return nullptr; }

    virtual void OnGeometryBtn() = 0;
    virtual void OnRunSimulationBtn() = 0;
    virtual void OnSimTypeBtn() = 0;
    virtual void OnPlasmaParamsBtn() = 0;
    virtual void OnMaterialsBtn() = 0;
    virtual void OnAtomicDataBtn() = 0;
    virtual void OnKineticsModelBtn() = 0;
    virtual void OnExtRadSourceBtn() = 0;
    virtual void OnBacklighterBtn() = 0;
    virtual void OnDetectorBtn() = 0;
    virtual void OnSpectralGridBtn() = 0;
    virtual void OnSimulationTimesBtn() = 0;
};
