/*
 * Registers the probe under its type name and binds its three panel methods by name.
 */
#include "PanelProbe.h"

#include "engine/scene/FieldValues.h"

TESS_REGISTER_COMPONENT(PanelProbe, "PanelProbe", {
    b.method("OpenSaveLoadPanel", &PanelProbe::OpenSaveLoadPanel)
        .method("SetSaveLoadText", &PanelProbe::SetSaveLoadText)
        .method("CloseSaveLoadPanel", &PanelProbe::CloseSaveLoadPanel);
})
