#pragma once
// The loading screen, through which every change of screen passes: it empties the default
// scene, loads the target's bundle (unless it loaded before) while a band of newspapers slides
// by, and then enters the target with the payload the leaving screen gave.
#include <memory>
#include <vector>

#include "game/screens/HandOver.h"
#include "game/screens/ScreenState.h"

namespace calvane {
class Texture;
}
namespace vesk {
class Sprite;
}
namespace vesk::importers::texturepacker {
class TexturePackerData;
}

namespace screenstates {

class LoadingState : public ScreenState {
 public:
  static constexpr const char* ATLAS_JSON = "assets/textures/packs/loading.json";
  static constexpr const char* ATLAS_TEXTURE = "assets/textures/packs/loading.png";

  // Constructs the screen and asks the resource cache for its atlas; the band is built when
  // both files have arrived.
  static std::shared_ptr<LoadingState> create(const rt::RecordPtr& options);
  explicit LoadingState(const rt::RecordPtr& options);

  std::shared_ptr<HandOver> m_loadOptions;
  std::shared_ptr<vesk::Sprite> m_background;
  std::vector<std::shared_ptr<vesk::Sprite>> m_papers;
  double m_paperWidth = 0;
  bool m_isLoaded = false;
  std::shared_ptr<vesk::importers::texturepacker::TexturePackerData> m_packData;
  std::shared_ptr<calvane::Texture> m_texture;

  void init() override {}
  // `payload` is a HandOver; anything else is reported and ignored.
  void onenter(const rt::Value& payload) override;
  void onleave(const rt::Value& payload) override;
  void onWindowSized(const rt::RecordPtr& event) override;

  virtual void onCompleteLoad() {}
  virtual void onProgress(const rt::Value& event);
  // A bundle item that failed: reported (the reason names the item); the parcel still
  // completes, so the hand-over ends all the same.
  virtual void onFailed(const rt::Value& event);
  virtual void onComplete(const rt::Value& parcel);
  virtual void disableSprites();
  virtual void enableSprites();
  virtual void onResolutionChange();

  // How many papers fill a screen `screenWidth` wide with papers `paperWidth` wide on screen
  // (two more than fit, so the band has no gap while it slides); none for a zero width.
  static int paperCount(double screenWidth, double paperWidth);

 private:
  void requestAtlas();
  // The background and the band, built hidden once the atlas has arrived.
  void buildSprites();
  // Paper i of the band at the current resolution, sliding left one width every 0.8 s.
  std::shared_ptr<vesk::Sprite> makePaper(int index);
  // Stops the band's tweens and destroys its papers.
  void clearPapers();
  void showSprites(bool show);
  static double screenWidth();
  // Between a hand-over's start and its end; a parcel completion outside it is not ours.
  bool m_waiting = false;
};

}  // namespace screenstates
