#pragma once
// The patch-notes window's layout under `parent` (the interface root):
// "PatchNotes", a dark panel with the title, a close button and the notes
// ("PatchNotesText") in a vertical scroll view ("PatchNotesView"). Built
// switched off. It also makes the shell's patch-notes route (the settings
// menu's entry) open the window with the dimmer, and starts the window's
// own look at the start-up (UIPatchNotes::TryShow).
namespace qv {

class PatchNotes;
class SceneObject;
class UIPatchNotes;
struct ShellEnvironment;

// `notes` is not owned and must outlive the window (null: the window says
// it cannot reach the server).
UIPatchNotes& BuildUIPatchNotes(SceneObject& parent, ShellEnvironment& env, PatchNotes* notes);

}  // namespace qv
