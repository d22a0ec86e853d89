/*
 * Builds the objects of the two scenes that come before play. Both begin with the same resource
 * manager, then hang their UI under one canvas. In the start scene a tap goes from the button to
 * the StartPanel, and LoadSceneOnGameStart, registered for the game start event, loads build index
 * 1, the loading scene. There the Loading component is handed the bar image it works on.
 */
#include "content/StartScenes.h"

#include "content/Assets.h"
#include "content/SceneBuilder.h"
#include "content/StartFlowGlue.h"
#include "core/Cash.h"
#include "core/GameEventsManager.h"
#include "core/GameResourceManager.h"
#include "core/LevelManager.h"
#include "core/LevelNumber.h"
#include "core/Loading.h"
#include "platform/interface/Button.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Image.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/Text.h"
#include "ui/GamePlayPanel.h"
#include "ui/StartPanel.h"

namespace clinic::content {
namespace {

// Anchors from {0, 0} to {1, 1} with zero offset and size stretch the rect over its whole parent.
// The RectTransform is already added here, so callers that want another rect fetch it and set it
// again.
GameObject& FullScreen(SceneBuilder& b, std::string name, GameObject& parent) {
  GameObject& o = b.Object(std::move(name), {}, &parent);
  o.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  return o;
}

void BuildResources(SceneBuilder& b) {
  GameResourceManager& resources = b.Object("GameResourceManager").AddComponent<GameResourceManager>();
  resources.cash = &Asset<Cash>("PlayerMoney");
  resources.levelNumber = &Asset<LevelNumber>("LevelNumber");
}

}  // namespace

void BuildStart(Scene& scene) {
  SceneBuilder b(scene);
  BuildResources(b);
  b.Object("GameEventsManager").AddComponent<GameEventsManager>().gameStartEvent = &Asset<GameStartEvent>("GameStartEvent");
  b.Object("SceneFlow").AddComponent<LoadSceneOnGameStart>().buildIndex = 1;

  GameObject& canvas = b.Object("StartCanvas");
  canvas.AddComponent<Canvas>();

  GameObject& startObj = FullScreen(b, "StartPanel", canvas);
  StartPanel& start = startObj.AddComponent<StartPanel>();
  GameObject& startContent = FullScreen(b, "StartContent", startObj);
  startContent.AddComponent<Image>().color = {0.85f, 0.93f, 0.97f, 1.0f};
  Button& tap = startContent.AddComponent<Button>();
  // The handler is given by name, so renaming TapToStart in StartPanel means changing this string
  // too.
  tap.onClick.Add(start, "TapToStart");
  GameObject& title = b.Object("Title", {}, &startContent);
  title.AddComponent<RectTransform>().Set({0.5f, 0.6f}, {0.5f, 0.6f}, {0.5f, 0.5f}, {0, 0}, {1000, 200});
  Text& titleText = title.AddComponent<Text>();
  titleText.text = "Tap to start";
  titleText.fontSize = 90;
  titleText.color = {0.1f, 0.33f, 0.42f, 1.0f};  // deep teal, to read well on the pale sky
  // The title lies over the tap area; as it is no raycast target, a tap on it reaches the
  // full-screen image and button behind.
  titleText.raycastTarget = false;
  start.content = Ref<GameObject>(&startContent);
  // Only the content child starts inactive. The panel and its PanelOpener sit on the parent, which
  // is left active.
  startContent.SetActive(false);
  startObj.AddComponent<PanelOpener>().panel = Ref<GameUIPanel>(&start);

  GameObject& hudObj = FullScreen(b, "GamePlayPanel", canvas);
  GamePlayPanel& hud = hudObj.AddComponent<GamePlayPanel>();
  GameObject& hudContent = FullScreen(b, "GamePlayContent", hudObj);
  hud.content = Ref<GameObject>(&hudContent);
  // This panel also starts with its content inactive, but it gets no PanelOpener, so nothing in
  // this scene's setup shows it at the first frame.
  hudContent.SetActive(false);
}

void BuildLoading(Scene& scene) {
  SceneBuilder b(scene);
  BuildResources(b);
  b.Object("LevelManager").AddComponent<LevelManager>().allScenes = {"World_1"};
  GameObject& canvas = b.Object("LoadingCanvas");
  canvas.AddComponent<Canvas>();
  // A dark track along the bottom, and the bar filling it from the left.
  GameObject& track = FullScreen(b, "LoadingTrack", canvas);
  // Narrows the full-screen rect to 0.2 to 0.8 of the canvas width and 0.1 to 0.12 of its height.
  track.GetComponent<RectTransform>()->Set({0.2f, 0.1f}, {0.8f, 0.12f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& trackImage = track.AddComponent<Image>();
  trackImage.color = {0.1f, 0.33f, 0.42f, 1.0f};
  trackImage.raycastTarget = false;
  GameObject& bar = FullScreen(b, "LoadingBar", canvas);
  // Must match the track's anchors, so that a half-filled bar covers exactly half of the track.
  bar.GetComponent<RectTransform>()->Set({0.2f, 0.1f}, {0.8f, 0.12f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Image& fill = bar.AddComponent<Image>();
  fill.type = Image::Type::Filled;
  fill.color = {0.98f, 0.85f, 0.25f, 1.0f};
  fill.SetFillAmount(0.0f);
  fill.raycastTarget = false;
  GameObject& label = b.Object("LoadingTitle", {}, &canvas);
  label.AddComponent<RectTransform>().Set({0.5f, 0.16f}, {0.5f, 0.16f}, {0.5f, 0.5f}, {0, 0}, {800, 120});
  Text& labelText = label.AddComponent<Text>();
  labelText.text = "Loading";
  labelText.fontSize = 60;
  labelText.color = {0.1f, 0.33f, 0.42f, 1.0f};
  labelText.raycastTarget = false;
  Loading& loading = b.Object("Loading").AddComponent<Loading>();
  loading.loadingBar = Ref<Image>(&fill);
  loading.fillSeconds = 0.6f;
}

}  // namespace clinic::content
