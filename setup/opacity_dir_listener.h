#pragma once

// A page that lists the opacity tables of the directory the preferences put
// in force, and lists them again when the preferences change it.
class OpacityDirListener {
public:
    virtual ~OpacityDirListener() = default;
    virtual void OnOpacityDirChanged() = 0;
};
