#pragma once
// Application: facts and requests about the running program as a whole.
//   IsEditor()     true in development runs (the --dev option or the development profile), where the
//                  game shows its debug aids and checks its assets; start-up sets it once with
//                  SetIsEditor before the first scene is built. False by default (a player's run).
//   Quit()         asks the frame loop to end after the frame that is running (or, between frames,
//                  before the next one); the loop then tears the scene down normally and the program
//                  exits with success. A request made before the loop starts ends it before its first
//                  frame; the loop clears the request when it ends.
// Main thread only.
namespace Engine {

class Application {
  public:
    static bool IsEditor() { return _isEditor; }
    static void SetIsEditor(bool isEditor) { _isEditor = isEditor; }

    static void Quit() { _quitRequested = true; }
    static bool QuitRequested() { return _quitRequested; }
    static void ClearQuitRequest() { _quitRequested = false; }

  private:
    static inline bool _isEditor = false;
    static inline bool _quitRequested = false;
};

}  // namespace Engine
