// Preloaded into the sanitizer runs only. It makes dlclose() keep every library mapped until the process ends.
// Mesa's software driver, which the GL stack loads at run time and unloads when the last context goes, keeps a
// few blocks reachable only from its own data; once that data is unmapped the leak check at exit would count
// them as lost. With the driver kept mapped they stay reachable, and any block the check finds is a real loss.
extern "C" int dlclose(void*) {
    return 0;
}
