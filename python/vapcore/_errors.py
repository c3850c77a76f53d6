"""The one exception type of the package."""


class VapcoreError(ValueError):
    """A state or relation the engine could not compute.

    Attributes:
      pair     the names of the two given properties, e.g. ("db", "rh")
      values   the two given values, as passed
      reason   what went wrong, in words
      code     the C interface's result code for a state, or None for a relation
      index    for array input, the flat index of the first failing element
               (``values`` then holds that element's values), else None
      failures for array input to state(), how many elements failed, else None
    """

    def __init__(self, pair, values, reason, code=None, index=None, failures=None, context=""):
        self.pair = tuple(pair)
        self.values = tuple(values)
        self.reason = reason
        self.code = code
        self.index = index
        self.failures = failures
        given = ", ".join(f"{name}={value!r}" for name, value in zip(self.pair, self.values))
        where = "" if index is None else f" at index {index}"
        if failures is not None:
            where += f" ({failures} failing)"
        super().__init__(f"{given}{where}{context}: {reason}")
