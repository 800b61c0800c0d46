/*
 * Lets a page load and appear once the simulation file has been read.
 */
#include "setup/page_file_read.h"

#include "setup/main_window_services.h"
#include "setup/setup_page.h"

#include <QWidget>

int ShowPageAfterFileRead(MainWindowServices& mainWindow, SetupPage& page, const std::function<void()>& load)
{
    const int result = mainWindow.ReadHydroFile(false);
    // Success is not enough: the read may have made another page current.
    if (result != 0 || mainWindow.GetPageHost().CurrentPage() != &page) {
        page.PageWidget()->hide();
        return result;
    }
    load();
    page.PageWidget()->show();
    return 0;
}
