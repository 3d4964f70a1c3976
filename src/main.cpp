#include "app/czr24textapp.h"

int main(int argc, char** argv)
{
    CZR24TextApp app(argc, argv);
    return app.Run();
}
