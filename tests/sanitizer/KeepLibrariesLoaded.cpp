// Linked into every program of the sanitizer build: libraries loaded at run time stay mapped to
// the end. The GL driver, which libGL loads and unloads when the display closes, keeps state in
// its own globals; unloaded before the leak check, that state reads as leaked and its stacks as
// "<unknown module>", which no suppression can name. Kept loaded, the leak check still sees every
// allocation of ours.
extern "C" int dlclose(void*) { return 0; }
