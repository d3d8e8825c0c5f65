-- Only a schedule still to run keeps its article from being deleted.
select intId from tSchedule where intArtId = ? and bitArtDone = 0
