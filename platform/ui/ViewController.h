#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/SequenceChecker.h"
#include "ui/Responder.h"

namespace base {
class Bundle;
}

namespace ui {

class View;

// Manages one view, made the first time it is asked for: loadView builds it (what an interface file
// named nibName would hold), then viewDidLoad. Main thread only.
class ViewController : public Responder {
public:
    ViewController() = default;
    ViewController(std::optional<std::string> nibName, std::shared_ptr<const base::Bundle> bundle)
        : nibName_(std::move(nibName)), nibBundle_(std::move(bundle)) {}
    ~ViewController() override;

    const std::optional<std::string>& nibName() const { return nibName_; }
    const std::shared_ptr<const base::Bundle>& nibBundle() const { return nibBundle_; }

    // Loads the view when it is not loaded yet.
    std::shared_ptr<View> view();
    void setView(std::shared_ptr<View> view);
    bool isViewLoaded() const { return view_ != nullptr; }

protected:
    // Builds the view and sets it with setView; by default an empty view.
    virtual void loadView();
    virtual void viewDidLoad() {}
    base::SequenceChecker sequence_;

private:
    std::optional<std::string> nibName_;
    std::shared_ptr<const base::Bundle> nibBundle_;
    std::shared_ptr<View> view_;
};

}  // namespace ui
