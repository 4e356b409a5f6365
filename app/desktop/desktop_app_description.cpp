/*
 * Turns the shell's constants, tray items and embedded pages into the one DesktopApp value the
 * window system is built from. run_desktop first asks development_mode, passes the answer in here,
 * and afterwards extends the entry page with a start realm.
 */
#include "app/desktop/desktop_app_description.hpp"

#include <memory>

#include "shell/app/app_config.hpp"
#include "shell/assets/asset_table.hpp"
#include "shell/bridge/bridge_script.hpp"
#include "shell/windows/switch_value.hpp"

namespace wrenhold::desktop {

namespace {

platform::WindowSpec window_spec(const shell::WindowConfig& config) {
    // Filled by position: label, title, size, then minimum size, width before height each time. A
    // swapped pair of numbers would still compile.
    return {std::string(config.label), std::string(config.title), config.size.width,
            config.size.height,        config.minimum.width,      config.minimum.height};
}

}  // namespace

bool development_mode(const platform::Environment& environment) {
#ifdef WRENHOLD_DEV_SERVER_BUILD
    (void)environment;
    // A build configured for the dev server answers yes whatever the environment holds.
    return true;
#else
    return shell::switch_on(environment, "WRENHOLD_DEV_SERVER");
#endif
}

platform::DesktopApp desktop_app_description(bool development, const platform::KnownFolders& folders) {
    platform::DesktopApp app;
    app.product_name = shell::kProductName;
    app.company_name = shell::kCompanyName;
    app.version = shell::kVersion;
    app.identifier = shell::kIdentifier;
    app.browser_arguments = shell::kBrowserArguments;
    app.icon_path = ":/wrenhold/icon.png";
    app.bridge_script = shell::bridge_script();
    auto assets = std::make_shared<shell::AssetTable>(shell::embedded_assets());
    // The callable shares ownership of the table, so lookups still work after this function has
    // returned.
    app.assets = [assets](std::string_view request_path) -> std::optional<platform::PageAsset> {
        const shell::Asset* asset = assets->resolve(request_path);
        if (asset == nullptr) {
            return std::nullopt;
        }
        return platform::PageAsset{asset->mime_type, asset->bytes};
    };
    app.entry_page = shell::kEntryPage;
    if (development) {
        app.dev_server_url = std::string(shell::kDevServerUrl);
    }
    // Without a local app data folder the web view's storage falls under the temporary directory
    // instead.
    app.storage_folder = folders.local_app_data().value_or(std::filesystem::temp_directory_path()) /
                         std::string(shell::kIdentifier) / "webview";
    app.main_window = window_spec(shell::kMainWindow);
    app.tray.tooltip = shell::kTrayTooltip;
    for (const auto& item : shell::kTrayMenu) {
        app.tray.menu.push_back({std::string(item.id), std::string(item.text)});
    }
    return app;
}

}  // namespace wrenhold::desktop
