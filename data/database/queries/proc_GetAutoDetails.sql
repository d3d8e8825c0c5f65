-- The directories offered for automatic submission. The one value (an article id, or none)
-- does not narrow them.
select intDirId, strArtDir from tDirectory
where bitAutoSubmit = 1 and (? is null or 1)
order by strArtDir, intDirId
