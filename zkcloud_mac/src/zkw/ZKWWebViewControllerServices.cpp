/*
 * Builds the four delegate objects for one container's web view and hands that container to each.
 * The user-interface and scripting delegates take it through a setter, called on the concrete type
 * before the pointer is stored under its base type; the other two take it in their constructors.
 */
#include "zkw/ZKWWebViewControllerServices.h"

#include "zkw/ZKWWebDownloadDelegate.h"
#include "zkw/ZKWWebResourceLoadDelegate.h"
#include "zkw/ZKWWebScriptingDelegate.h"
#include "zkw/ZKWWebUIDelegate.h"
#include "zkw/ZKWWebViewController.h"

ZKWWebViewControllerServices::Delegates ZKWWebViewControllerServices::standardDelegates(
    const std::shared_ptr<ZKWWebViewController>& container) {
    Delegates delegates;
    auto ui = std::make_shared<ZKWWebUIDelegate>();
    ui->setWebViewController(container);
    delegates.ui = ui;
    auto scripting = std::make_shared<ZKWWebScriptingDelegate>();
    scripting->setParentWebViewController(container);
    delegates.scripting = scripting;
    delegates.download = std::make_shared<ZKWWebDownloadDelegate>(container);
    delegates.resourceLoad = std::make_shared<ZKWWebResourceLoadDelegate>(container);
    return delegates;
}
