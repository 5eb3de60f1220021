/*
 * Loads a controller's view on first request; view_ is filled before viewDidLoad runs, so an
 * override can call view() without starting a second load.
 */
#include "ui/ViewController.h"

#include "ui/View.h"

namespace ui {

ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view() {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!view_) {
        loadView();
        if (!view_) view_ = View::make();
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    view_ = std::move(view);
}

void ViewController::loadView() { setView(View::make()); }

}  // namespace ui
